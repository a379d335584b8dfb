-- Base archives: classes, the category tree of every class, the field rows that lists and editors follow,
-- the records tables of the fixed classes and the address lists of the unit editor.
CREATE TABLE CN_LevelClass (
    ClassID {IDENTITY},
    ClassName VARCHAR(100),
    TableName VARCHAR(100),
    ClassFlag INTEGER DEFAULT 0,
    IsCancel INTEGER DEFAULT 0,
    IsAutoSave INTEGER DEFAULT 0,
    IsUseMCode INTEGER DEFAULT 0,
    IsAsk INTEGER DEFAULT 0,
    LoadID VARCHAR(50)
);
INSERT INTO CN_LevelClass (ClassID, ClassName, TableName, ClassFlag, IsCancel, IsAutoSave, IsUseMCode, IsAsk) VALUES (1, '常用摘要', 'CN_Summary', 0, 0, 1, 0, 1);
INSERT INTO CN_LevelClass (ClassID, ClassName, TableName, ClassFlag, IsCancel, IsAutoSave, IsUseMCode, IsAsk) VALUES (2, '组织结构', 'CN_Person', 0, 0, 0, 0, 0);
INSERT INTO CN_LevelClass (ClassID, ClassName, TableName, ClassFlag, IsCancel, IsAutoSave, IsUseMCode, IsAsk) VALUES (3, '核算项目', 'CN_Project', 0, 0, 0, 0, 0);
INSERT INTO CN_LevelClass (ClassID, ClassName, TableName, ClassFlag, IsCancel, IsAutoSave, IsUseMCode, IsAsk) VALUES (4, '票据用途', 'CN_Purpose', 0, 0, 1, 0, 1);
INSERT INTO CN_LevelClass (ClassID, ClassName, TableName, ClassFlag, IsCancel, IsAutoSave, IsUseMCode, IsAsk) VALUES (5, '结算方式', 'CN_SettleMode', 0, 0, 1, 0, 1);
INSERT INTO CN_LevelClass (ClassID, ClassName, TableName, ClassFlag, IsCancel, IsAutoSave, IsUseMCode, IsAsk) VALUES (6, '往来单位', 'CN_Unit', 0, 0, 0, 0, 0);
INSERT INTO CN_LevelClass (ClassID, ClassName, TableName, ClassFlag, IsCancel, IsAutoSave, IsUseMCode, IsAsk) VALUES (7, '币种', 'CN_CurType', 0, 0, 0, 0, 0);
INSERT INTO CN_LevelClass (ClassID, ClassName, TableName, ClassFlag, IsCancel, IsAutoSave, IsUseMCode, IsAsk, LoadID) VALUES (60000, '券别', 'CN_TicketInfo', 0, 0, 1, 0, 1, NULL);

CREATE TABLE CN_LevelList (
    ID {IDENTITY},
    ClassID INTEGER NOT NULL,
    ParentID INTEGER NOT NULL DEFAULT 0,
    LevelName VARCHAR(200),
    MCode VARCHAR(50),
    IsCancel INTEGER NOT NULL DEFAULT 0,
    LoadID VARCHAR(50),
    Flag INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IX_LevelList_Parent ON CN_LevelList (ClassID, ParentID);

CREATE TABLE CN_BaseFieldPro (
    ID {IDENTITY},
    ClassID INTEGER NOT NULL,
    Fieldname VARCHAR(50),
    FieldShowName VARCHAR(100),
    FieldType INTEGER DEFAULT 0,
    FieldDataType INTEGER DEFAULT 200,
    FieldWidth INTEGER DEFAULT 50,
    IsKey INTEGER DEFAULT 0,
    DispOrder INTEGER DEFAULT 0,
    ColWidth INTEGER DEFAULT 100,
    IsVisible INTEGER DEFAULT 1
);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (60000, 'TicketName', '券别名称', 0, 200, 50, 0, 100, 100, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (1, 'SummaryName', '摘要名称', 0, 200, 50, 1, 1, 350, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (1, 'MCode', '摘要助记码', 0, 200, 50, 0, 2, 120, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (4, 'PurposeName', '票据用途', 0, 200, 50, 1, 1, 350, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (4, 'MCode', '用途助记码', 0, 200, 50, 0, 2, 120, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (5, 'SettleModeName', '结算方式', 0, 200, 50, 1, 1, 350, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (5, 'MCode', '结算助记码', 0, 200, 50, 0, 2, 120, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (6, 'UnitName', '单位名称', 0, 200, 200, 1, 1, 150, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (6, 'Address', '地址', 0, 200, 200, 0, 2, 100, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (6, 'PostCode', '邮编', 0, 200, 200, 0, 3, 100, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (6, 'BankName', '开户银行', 0, 200, 200, 0, 4, 100, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (6, 'Account', '账号', 0, 200, 200, 0, 5, 100, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (6, 'Person', '联系人', 0, 200, 50, 0, 6, 100, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (6, 'Phone', '电话', 0, 200, 50, 0, 7, 100, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (6, 'Fax', '传真', 0, 200, 50, 0, 8, 100, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (6, 'Province', '省', 0, 200, 50, 0, 9, 100, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (6, 'City', '市县', 0, 200, 100, 0, 10, 100, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (6, 'Type', '单位类型', 1, 3, 4, 0, 11, 80, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (6, 'MCode', '助记码', 0, 200, 50, 0, 12, 100, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (7, 'CurTypeName', '货币名称', 0, 200, 100, 1, 1, 200, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (7, 'CSymbol', '中文符号', 0, 200, 50, 0, 2, 80, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (7, 'ESymbol', '英文符号', 0, 200, 50, 0, 3, 80, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (7, 'SSymbol', '特殊符号', 0, 200, 50, 0, 4, 80, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (7, 'ExchangeRate', '汇率', 3, 5, 8, 0, 5, 100, 1);
INSERT INTO CN_BaseFieldPro (ClassID, Fieldname, FieldShowName, FieldType, FieldDataType, FieldWidth, IsKey, DispOrder, ColWidth, IsVisible) VALUES (7, 'MCode', '货币助记码', 0, 200, 50, 0, 6, 100, 1);

CREATE TABLE CN_Summary (
    ID {IDENTITY},
    LevelID INTEGER NOT NULL DEFAULT 0,
    SummaryName VARCHAR(200),
    MCode VARCHAR(50),
    IsCancel INTEGER NOT NULL DEFAULT 0,
    LoadID VARCHAR(50)
);

-- What a cashier expects to find in a new account set: the usual summaries.
INSERT INTO CN_Summary (LevelID, SummaryName, MCode, IsCancel) VALUES (0, '提取现金', 'TQXJ', 0);
INSERT INTO CN_Summary (LevelID, SummaryName, MCode, IsCancel) VALUES (0, '存入现金', 'CRXJ', 0);
INSERT INTO CN_Summary (LevelID, SummaryName, MCode, IsCancel) VALUES (0, '支付货款', 'ZFHK', 0);
INSERT INTO CN_Summary (LevelID, SummaryName, MCode, IsCancel) VALUES (0, '收到货款', 'SDHK', 0);
INSERT INTO CN_Summary (LevelID, SummaryName, MCode, IsCancel) VALUES (0, '发放工资', 'FFGZ', 0);
INSERT INTO CN_Summary (LevelID, SummaryName, MCode, IsCancel) VALUES (0, '缴纳税款', 'JNSK', 0);
INSERT INTO CN_Summary (LevelID, SummaryName, MCode, IsCancel) VALUES (0, '差旅费', 'CLF', 0);
INSERT INTO CN_Summary (LevelID, SummaryName, MCode, IsCancel) VALUES (0, '办公费', 'BGF', 0);
INSERT INTO CN_Summary (LevelID, SummaryName, MCode, IsCancel) VALUES (0, '银行手续费', 'YHSXF', 0);
INSERT INTO CN_Summary (LevelID, SummaryName, MCode, IsCancel) VALUES (0, '借款', 'JK', 0);
INSERT INTO CN_Summary (LevelID, SummaryName, MCode, IsCancel) VALUES (0, '还款', 'HK', 0);

CREATE TABLE CN_Person (
    ID {IDENTITY},
    LevelID INTEGER NOT NULL DEFAULT 0,
    PersonName VARCHAR(100),
    MCode VARCHAR(50),
    IsCancel INTEGER NOT NULL DEFAULT 0,
    LoadID VARCHAR(50)
);

CREATE TABLE CN_Project (
    ID {IDENTITY},
    LevelID INTEGER NOT NULL DEFAULT 0,
    ProjectName VARCHAR(200),
    MCode VARCHAR(50),
    IsCancel INTEGER NOT NULL DEFAULT 0,
    LoadID VARCHAR(50)
);

CREATE TABLE CN_Purpose (
    ID {IDENTITY},
    LevelID INTEGER NOT NULL DEFAULT 0,
    PurposeName VARCHAR(200),
    MCode VARCHAR(50),
    IsCancel INTEGER NOT NULL DEFAULT 0,
    LoadID VARCHAR(50)
);

CREATE TABLE CN_SettleMode (
    ID {IDENTITY},
    LevelID INTEGER NOT NULL DEFAULT 0,
    SettleModeName VARCHAR(200),
    MCode VARCHAR(50),
    IsCancel INTEGER NOT NULL DEFAULT 0,
    LoadID VARCHAR(50)
);

-- The usual settlement modes.
INSERT INTO CN_SettleMode (LevelID, SettleModeName, MCode, IsCancel) VALUES (0, '现金', 'XJ', 0);
INSERT INTO CN_SettleMode (LevelID, SettleModeName, MCode, IsCancel) VALUES (0, '现金支票', 'XJZP', 0);
INSERT INTO CN_SettleMode (LevelID, SettleModeName, MCode, IsCancel) VALUES (0, '转账支票', 'ZZZP', 0);
INSERT INTO CN_SettleMode (LevelID, SettleModeName, MCode, IsCancel) VALUES (0, '电汇', 'DH', 0);
INSERT INTO CN_SettleMode (LevelID, SettleModeName, MCode, IsCancel) VALUES (0, '信汇', 'XH', 0);
INSERT INTO CN_SettleMode (LevelID, SettleModeName, MCode, IsCancel) VALUES (0, '银行汇票', 'YHHP', 0);
INSERT INTO CN_SettleMode (LevelID, SettleModeName, MCode, IsCancel) VALUES (0, '银行本票', 'YHBP', 0);
INSERT INTO CN_SettleMode (LevelID, SettleModeName, MCode, IsCancel) VALUES (0, '商业汇票', 'SYHP', 0);
INSERT INTO CN_SettleMode (LevelID, SettleModeName, MCode, IsCancel) VALUES (0, '网银', 'WY', 0);
INSERT INTO CN_SettleMode (LevelID, SettleModeName, MCode, IsCancel) VALUES (0, '委托收款', 'WTSK', 0);
INSERT INTO CN_SettleMode (LevelID, SettleModeName, MCode, IsCancel) VALUES (0, '托收承付', 'TSCF', 0);

CREATE TABLE CN_Unit (
    ID {IDENTITY},
    LevelID INTEGER NOT NULL DEFAULT 0,
    UnitName VARCHAR(200),
    Address VARCHAR(200),
    PostCode VARCHAR(200),
    BankName VARCHAR(200),
    Account VARCHAR(200),
    Person VARCHAR(50),
    Phone VARCHAR(50),
    Fax VARCHAR(50),
    Province VARCHAR(50),
    City VARCHAR(100),
    Type INTEGER NOT NULL DEFAULT 0,
    MCode VARCHAR(50),
    IsCancel INTEGER NOT NULL DEFAULT 0,
    LoadID VARCHAR(50)
);

CREATE TABLE CN_UnitAcctChild (
    ID {IDENTITY},
    UnitID INTEGER NOT NULL,
    BankName VARCHAR(200),
    Account VARCHAR(200)
);
CREATE INDEX IX_UnitAcctChild_Unit ON CN_UnitAcctChild (UnitID);

CREATE TABLE CN_CurType (
    ID {IDENTITY},
    CurTypeName VARCHAR(100),
    CSymbol VARCHAR(50),
    ESymbol VARCHAR(50),
    SSymbol VARCHAR(50),
    ExchangeRate {DOUBLE} DEFAULT 1,
    MCode VARCHAR(50),
    IsCancel INTEGER NOT NULL DEFAULT 0,
    LoadID VARCHAR(50)
);
INSERT INTO CN_CurType (CurTypeName, CSymbol, ESymbol, SSymbol, ExchangeRate, MCode, IsCancel) VALUES ('人民币', '元', 'RMB', '¥', 1, 'RMB', 0);

CREATE TABLE CN_TicketInfo (
    ID {IDENTITY},
    CurrencyID INTEGER NOT NULL,
    TicketVal {DOUBLE},
    TicketName VARCHAR(50),
    IsCancel INTEGER NOT NULL DEFAULT 0,
    LevelID INTEGER NOT NULL DEFAULT 0,
    MCode VARCHAR(50),
    LoadID VARCHAR(50)
);

CREATE TABLE CN_Provice (
    ID {IDENTITY},
    ProviceID INTEGER NOT NULL,
    ProviceName VARCHAR(50)
);

CREATE TABLE CN_City (
    ID {IDENTITY},
    CityID INTEGER NOT NULL,
    CityName VARCHAR(100),
    ProviceName VARCHAR(50)
);
