/*
 * Builds the designer's command table once, on the first call of All, and maps command ids to zoom
 * factors, insert types and arrangement modes by offset or by case. The zoom and insert commands
 * are appended in loops that count on consecutive ids. Find searches the table linearly and
 * returns a pointer into the static list, which lives for the rest of the run.
 */
#include "note/NoteDesignCommands.h"

using C = CNoteDesignCommands;
using S = NoteDesignCommandStruct;

const QList<NoteDesignCommandStruct>& CNoteDesignCommands::All() {
    static const QList<S> all = [] {
        QList<S> c = {
            {C::Save, "保存", "文件", S::Common, false, "document-save"},
            {C::TestPrint, "测试打印...", "文件", S::Common, false, "document-print"},
            {C::EnableLocal, "启用本地化", "文件", S::NoBar, false, ""},
            {C::DisableLocal, "停用本地化", "文件", S::NoBar, false, ""},
            {C::Synchronize, "同步模板...", "文件", S::NoBar, false, ""},
            {C::Close, "关闭", "文件", S::NoBar, false, "window-close"},
            {C::Undo, "撤销", "编辑", S::Common, false, "edit-undo"},
            {C::Redo, "重做", "编辑", S::Common, false, "edit-redo"},
            {C::Cut, "剪切", "编辑", S::Common, false, "edit-cut"},
            {C::Copy, "复制", "编辑", S::Common, false, "edit-copy"},
            {C::Paste, "粘贴", "编辑", S::Common, false, "edit-paste"},
            {C::Delete, "删除", "编辑", S::Common, false, "edit-delete"},
            {C::SelectAll, "全选(&A)", "编辑", S::NoBar, false, "edit-select-all"},
            {C::ClearSelection, "取消选择", "编辑", S::NoBar, false, ""},
            {C::Ruler, "标尺", "视图", S::Common, true, ""},
        };
        // Nine texts for Zoom300 through ZoomPage, ids 33204..33212, so Zoom300+i reaches each
        // one.
        const char* zooms[] = {"300%", "200%", "150%", "100%", "90%", "80%", "50%", "20%", "整页"};
        for (int i = 0; i < 9; ++i)
            c.append({C::Zoom300 + i, zooms[i], "视图", S::Common, true, ""});
        c.append({C::BarCommon, "常用", "视图", S::NoBar, true, ""});
        c.append({C::BarToolbox, "控件工具箱", "视图", S::NoBar, true, ""});
        c.append({C::BarProperties, "属性窗口", "视图", S::NoBar, true, ""});
        c.append({C::Select, "选择", "插入", S::Toolbox, true, "edit-select"});
        c.append({C::HandTool, "抓手工具", "插入", S::Toolbox, true, "transform-move"});
        // Twelve texts for InsertLine through InsertPicture, ids 32937..32948, in the order
        // InsertType's table follows.
        const char* inserts[] = {"直线", "矩形",     "标签",   "编辑框", "下拉框", "检查框",
                                 "日期", "金额明细", "间隔框", "条形码", "密码",   "图片"};
        for (int i = 0; i < 12; ++i)
            c.append({C::InsertLine + i, inserts[i], "插入", S::Toolbox, true, ""});
        // Every 格式 entry made here is neither checkable nor given an icon; Lock and Help are
        // written out because they carry icons, and Help belongs to another menu.
        auto format = [](int id, const char* text, S::Bar bar) {
            return S{id, text, "格式", bar, false, ""};
        };
        c << format(C::AlignLeft, "左对齐", S::Layout) << format(C::AlignRight, "右对齐", S::Layout)
          << format(C::AlignTop, "上对齐", S::Layout) << format(C::AlignBottom, "下对齐", S::Layout)
          << format(C::SpaceHorizontal, "水平", S::Layout) << format(C::SpaceVertical, "垂直", S::Layout)
          << format(C::SameWidth, "等宽度", S::Layout) << format(C::SameHeight, "等高度", S::Layout)
          << format(C::SameSize, "等大小", S::Layout) << format(C::MoveNote, "整体移动...", S::NoBar)
          << format(C::NoteSize, "设置尺寸...", S::NoBar) << format(C::Background, "设置背景...", S::NoBar)
          << S{C::Lock, "加锁", "格式", S::NoBar, false, "object-locked"}
          << S{C::Help, "帮助(&H)...", "帮助", S::NoBar, false, "help-contents"};
        return c;
    }();
    return all;
}

const NoteDesignCommandStruct* CNoteDesignCommands::Find(int id) {
    // Linear search; nullptr for any id not in the table.
    for (const S& c : All())
        if (c.id == id)
            return &c;
    return nullptr;
}

double CNoteDesignCommands::ZoomFactor(int id) {
    // Eight factors for Zoom300..Zoom20; the strict bound leaves out ZoomPage. Example: Zoom150 is
    // 33206, index 2, factor 1.5.
    static const double factors[] = {3.0, 2.0, 1.5, 1.0, 0.9, 0.8, 0.5, 0.2};
    return id >= Zoom300 && id < ZoomPage ? factors[id - Zoom300] : 0.0;
}

int CNoteDesignCommands::InsertType(int id) {
    // 直线 矩形 标签 编辑框 下拉框 检查框 日期 金额明细 间隔框 条形码 密码 图片
    static const int types[] = {8, 7, 0, 1, 2, 12, 3, 4, 11, 5, 10, 6};
    // Indexed by id minus InsertLine, both ends included; 标签 (32939) takes index 2.
    return id >= InsertLine && id <= InsertPicture ? types[id - InsertLine] : -1;
}

int CNoteDesignCommands::ArrangeMode(int id) {
    // The modes are not consecutive, so a switch maps them; any id outside the nine alignment
    // commands gives 0.
    switch (id) {
    case AlignLeft:
        return 1;
    case AlignRight:
        return 2;
    case AlignTop:
        return 3;
    case AlignBottom:
        return 4;
    case SpaceHorizontal:
        return 7;
    case SpaceVertical:
        return 8;
    case SameWidth:
        return 9;
    case SameHeight:
        return 10;
    case SameSize:
        return 11;
    default:
        return 0;
    }
}

const QList<QPair<int, QString>>& CNoteDesignCommands::LayoutBar() {
    // These texts differ from the menu texts of the same ids, such as 顶端对齐 against 上对齐 for
    // AlignTop.
    static const QList<QPair<int, QString>> bar = {
        {AlignLeft, "左对齐"},     {AlignRight, "右对齐"},        {AlignTop, "顶端对齐"},
        {AlignBottom, "底端对齐"}, {SpaceHorizontal, "横向分布"}, {SpaceVertical, "纵向分布"},
        {SameWidth, "等宽度"},     {SameHeight, "等高度"},        {SameSize, "等大小"}};
    return bar;
}
