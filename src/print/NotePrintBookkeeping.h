#pragma once

class CFormex;
class CNotePrintFlow;
struct NotePrintContextStruct;

// What a successful print or save leaves behind, by the window's mode: the print record, new base-data
// rows, the register entry and its link row, the journal entry, the next number and the print activity.
class CNotePrintBookkeeping {
public:
    CNotePrintBookkeeping(CNotePrintFlow& flow, CFormex& formex, NotePrintContextStruct& context);
    // False when a write failed (the user was told; what was written before stays).
    bool Run();

    // "是否保存此次打印记录?" when asked for, then the record; its ID, 0 when the user said No, -1 on
    // failure.
    int SaveRecord();

private:
    bool Mode0();
    bool Mode2();
    bool Mode4();
    bool Mode8();
    bool Link(int manageId, int recordId);
    void RecordActivity();
    void OfferNextNumber();

    CNotePrintFlow& m_flow;
    CFormex& m_formex;
    NotePrintContextStruct& m_ctx;
};
