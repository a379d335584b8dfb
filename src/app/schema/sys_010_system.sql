-- The system database: system parameters, schema version, account-set registry, backups, rights catalogue,
-- workstation registry.
CREATE TABLE CN_SysParam (
    ID {IDENTITY},
    ParaName VARCHAR(50),
    ParaValue VARCHAR(500),
    PF VARCHAR(100)
);
INSERT INTO CN_SysParam (ParaName, ParaValue, PF) VALUES ('AdminPW', NULL, '系统管理员密码');

CREATE TABLE CN_Version (
    ID {IDENTITY},
    ModuleName VARCHAR(50),
    VersionID VARCHAR(20)
);
INSERT INTO CN_Version (ModuleName, VersionID) VALUES ('Pavlin_Cash', '6.2.1');

CREATE TABLE CN_Account (
    ID {IDENTITY},
    AcctName VARCHAR(50),
    AcctYear INTEGER,
    CreateDate {DATETIME},
    UnitName VARCHAR(100),
    UnitAddress VARCHAR(200),
    ULAcct VARCHAR(100),
    HaveClose INTEGER DEFAULT 0
);

CREATE TABLE CN_BakHistory (
    ID {IDENTITY},
    AcctID INTEGER NOT NULL,
    AcctName VARCHAR(50) NULL,
    BakTime {DATETIME},
    BakPath VARCHAR(200) NULL,
    BakName VARCHAR(100) NULL
);

CREATE TABLE CN_BakPlan (
    ID {IDENTITY},
    AcctID INTEGER,
    DBName VARCHAR(100),
    CycType INTEGER,
    CycValue INTEGER,
    BakTime {DATETIME}
);

CREATE TABLE CN_MControl (
    ID {IDENTITY},
    HostName VARCHAR(100),
    AccountID INTEGER,
    UserID INTEGER,
    LoginTime {DATETIME},
    ModuleID INTEGER,
    SubModuleID INTEGER
);

CREATE TABLE CN_MControlSub (
    ID {IDENTITY},
    HostName VARCHAR(100),
    AccountID INTEGER,
    ModuleID INTEGER,
    SubModuleID INTEGER,
    ResID VARCHAR(100)
);
