-- Users and their rights within one account set.
CREATE TABLE CN_UserInfo (
    ID {IDENTITY},
    UserName VARCHAR(50),
    UserPw VARCHAR(200),
    Flag INTEGER DEFAULT 0
);

CREATE TABLE CN_ACL (
    ID {IDENTITY},
    UserID INTEGER,
    ModuleID INTEGER,
    SubModuleID INTEGER,
    KernelResTypeID INTEGER DEFAULT 0,
    KernelResID VARCHAR(100),
    AccCtrl {DOUBLE},
    Type INTEGER DEFAULT 0
);
