-- The rights catalogue: modules (IDs 1..5 in this order) and their functions.
CREATE TABLE CN_ModuleCatalog (
    ID {IDENTITY},
    ModuleKey VARCHAR(50),
    ModuleName VARCHAR(50)
);
CREATE TABLE CN_SubModuleCatalog (
    ID {IDENTITY},
    ModuleID INTEGER,
    SubModuleID INTEGER,
    SubModuleKey VARCHAR(50),
    SubModuleName VARCHAR(50),
    ResType INTEGER
);
INSERT INTO CN_ModuleCatalog (ModuleKey, ModuleName) VALUES ('ACCT', '日记账');
INSERT INTO CN_ModuleCatalog (ModuleKey, ModuleName) VALUES ('BASEDATA', '基础资料');
INSERT INTO CN_ModuleCatalog (ModuleKey, ModuleName) VALUES ('NOTE', '票据');
INSERT INTO CN_ModuleCatalog (ModuleKey, ModuleName) VALUES ('NOTEMANAGE', '票据管理');
INSERT INTO CN_ModuleCatalog (ModuleKey, ModuleName) VALUES ('SETUP', '系统设置');
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 1, 'ACCTMANAGE', '账户管理', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 2, 'ACCTBOOKEDIT', '日记账录入', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 3, 'ACCTBOOKDEL', '日记账删除', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 4, 'ACCTBOOKBROWSE', '日记账浏览', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 5, 'ACCTBOOKSEARCH', '日记账查询', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 6, 'ACCTBOOKSTAT', '日记账统计', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 7, 'ACCTFUNDREPORT', '资金报表', 0);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 8, 'ACCTBAREPORT', '余额调节表', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 9, 'ACCTBANKBILL', '银行对账单', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 10, 'ACCTAUDIT', '审核', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 11, 'ACCTUNAUDIT', '取消审核', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 12, 'ACCTCLOSEOFF', '月结', 0);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 13, 'REACCTCLOSEOFF', '反月结', 0);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 14, 'ACCTCAVERIFY', '现金盘点', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 15, 'ACCTCBVERIFY', '银行对账', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 16, 'ACCTCCVERIFY', '对账核对', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 17, 'ACCTOUTPUT', '日记账导出', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (1, 18, 'ACCTREGVOUCH', '生成凭证', 1);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (2, 1, 'BASEDATAINPUT', '基础资料录入', 3);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (2, 2, 'BASEDATAEDIT', '基础资料修改', 3);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (2, 3, 'BASEDATAUD', '基础资料删除', 3);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 1, 'NOTEINPUT', '票据导入', 0);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 2, 'NOTECREATE', '新建票据', 0);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 3, 'NOTEDEL', '删除票据', 2);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 4, 'NOTEMODIFY', '修改票据', 2);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 5, 'NOTEOPEN', '打开票据', 2);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 6, 'NOTETYPE', '票据类型', 0);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 7, 'NOTEACCTRULE', '记账规则', 0);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 8, 'NOTECOMMON', '常用票据', 0);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 9, 'NOTEPREPRINT', '预打印', 2);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 10, 'NOTEBATCHPRINT', '批量打印', 2);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 11, 'NOTEQUERY', '打印记录查询', 2);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 12, 'NOTEQUERYCANCEL', '作废', 2);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 13, 'NOTEQUERYUNCANCEL', '取消作废', 2);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 14, 'NOTEQUERYDEL', '删除打印记录', 2);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 15, 'NOTEPARTACL', '票据部件级权限', 2);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 16, 'NOTELIMIT', '票据限额', 2);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (3, 17, 'NOTEPRINT', '票据打印', 2);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (4, 1, 'NOTEMANAGEACCT', '票据账户', 4);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (4, 2, 'NOTEMANAGEADD', '票据购入', 4);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (4, 3, 'NOTEMANAGEDEL', '票据删除', 4);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (4, 4, 'NOTEMANAGEUSE', '票据领用', 4);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (4, 5, 'NOTEMANAGEWRITEOFF', '票据核销', 4);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (4, 6, 'NOTEMANAGEVERIFY', '票据审核', 4);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (4, 7, 'NOTEMANAGESTATE', '票据状态', 4);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (4, 8, 'NOTEMANAGEFILTER', '票据过滤', 4);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (5, 1, 'SETUPUSERINFO', '用户管理', 0);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (5, 2, 'SETUPACCTPERIOD', '会计期间', 0);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (5, 3, 'SETUPPARAM', '参数设置', 0);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (5, 4, 'SETUPBACKUP', '数据备份', 0);
INSERT INTO CN_SubModuleCatalog (ModuleID, SubModuleID, SubModuleKey, SubModuleName, ResType) VALUES (5, 5, 'SETUPUPLINK', '挂接设置', 0);
