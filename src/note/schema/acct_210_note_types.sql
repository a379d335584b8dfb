-- Note types, their settlement modes and accounting rules, images and each user's frequently used notes.
CREATE TABLE CN_NoteType (
    ID {IDENTITY},
    TypeName VARCHAR(50),
    IsCancel INTEGER DEFAULT 0
);

CREATE TABLE CN_NSRelate (
    ID {IDENTITY},
    NoteTypeID INTEGER,
    SettleID INTEGER
);

CREATE TABLE CN_NARelate (
    ID {IDENTITY},
    NoteTypeID INTEGER,
    NoteAcctRuleID INTEGER
);

CREATE TABLE CN_NoteImage (
    ID {IDENTITY},
    Description VARCHAR(100),
    Data {BLOB},
    Type INTEGER DEFAULT 0,
    KeyValue VARCHAR(20)
);

CREATE TABLE CN_NoteCommonInfo (
    ID {IDENTITY},
    UserID INTEGER,
    NoteID VARCHAR(38),
    ShortName VARCHAR(50),
    ImgTypeID INTEGER DEFAULT 0,
    ImgLogoID INTEGER DEFAULT 0,
    PosIndex INTEGER
);

INSERT INTO CN_NoteType (TypeName, IsCancel) VALUES ('现金支票', 0);
INSERT INTO CN_NoteType (TypeName, IsCancel) VALUES ('转账支票', 0);
INSERT INTO CN_NoteType (TypeName, IsCancel) VALUES ('银行进账单', 0);
INSERT INTO CN_NoteType (TypeName, IsCancel) VALUES ('电汇凭证', 0);
INSERT INTO CN_NoteType (TypeName, IsCancel) VALUES ('信汇凭证', 0);
INSERT INTO CN_NoteType (TypeName, IsCancel) VALUES ('其它票据', 0);

-- The settlement modes each seeded note type is paid by.
INSERT INTO CN_NSRelate (NoteTypeID, SettleID) SELECT t.ID, s.ID FROM CN_NoteType t, CN_SettleMode s WHERE (t.TypeName = '现金支票' AND s.SettleModeName = '现金支票') OR (t.TypeName = '转账支票' AND s.SettleModeName = '转账支票') OR (t.TypeName = '银行进账单' AND s.SettleModeName IN ('转账支票', '银行汇票', '银行本票', '商业汇票')) OR (t.TypeName = '电汇凭证' AND s.SettleModeName = '电汇') OR (t.TypeName = '信汇凭证' AND s.SettleModeName = '信汇');
