-- The column mapping of statement imports, remembered per account: the field each heading's column holds.
-- Added after the journals: an account set made by an earlier build gets it at start-up.
CREATE TABLE CN_BankBillImportMap (
    ID {IDENTITY},
    AcctID INTEGER NOT NULL,
    Heading VARCHAR(200) NOT NULL,
    Field INTEGER NOT NULL
);
CREATE INDEX IX_BankBillImportMap_Acct ON CN_BankBillImportMap (AcctID);
