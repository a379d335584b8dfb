-- Printer parameters: saved per note, workstation, printer, feed direction and print type.
CREATE TABLE CN_PrinterParam (
    ID {IDENTITY},
    NoteID VARCHAR(200),
    PrinterName VARCHAR(255),
    DriverName VARCHAR(255),
    HostName VARCHAR(255),
    PrintOrient INTEGER DEFAULT 1,
    PrintX {DOUBLE} DEFAULT 0,
    PrintY {DOUBLE} DEFAULT 0,
    PaperMode INTEGER DEFAULT 1,
    PaperSize INTEGER DEFAULT 9,
    PaperName VARCHAR(255),
    PaperAlign INTEGER DEFAULT 0,
    PrintType INTEGER DEFAULT 0,
    MicroAdjust INTEGER DEFAULT 0,
    UpdateTime {DATETIME}
);
CREATE INDEX IX_PrinterParam_Key ON CN_PrinterParam (PrinterName, NoteID, HostName);
CREATE INDEX IX_PrinterParam_Driver ON CN_PrinterParam (DriverName, PrintOrient, PrintType);

-- Built-in defaults per printer driver, with a picture of how the paper is fed.
CREATE TABLE CN_DefPrinterParam (
    ID {IDENTITY},
    OSVer INTEGER DEFAULT 1,
    DriverName VARCHAR(255),
    PrintOrient INTEGER DEFAULT 1,
    PaperMode INTEGER DEFAULT 1,
    PaperSize INTEGER DEFAULT 9,
    PaperName VARCHAR(255),
    PaperAlign INTEGER DEFAULT 0,
    PrintX {DOUBLE} DEFAULT 0,
    PrintY {DOUBLE} DEFAULT 0,
    PrintType INTEGER DEFAULT 0,
    MicroAdjust INTEGER DEFAULT 0,
    Image1 {BLOB}
);

-- Choices a user made last time, per calling feature.
CREATE TABLE CN_PrevOpeCfg (
    ID {IDENTITY},
    UserID INTEGER,
    KeyName INTEGER,
    Param1 VARCHAR(1000),
    Param2 VARCHAR(1000),
    Param3 VARCHAR(1000),
    Param4 VARCHAR(1000),
    Param5 VARCHAR(1000)
);

-- Report print options: one text value per report type, account, user and option name.
CREATE TABLE CN_ReportPrintParam (
    ID {IDENTITY},
    ReportType INTEGER NOT NULL,
    AcctID INTEGER NOT NULL,
    UserID INTEGER NOT NULL,
    PrintType VARCHAR(50) NOT NULL,
    ParaValue VARCHAR(128) NOT NULL
);
