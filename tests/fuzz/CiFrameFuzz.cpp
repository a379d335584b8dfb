#include "pwdmachine/CiErrorTable.h"
#include "pwdmachine/CiReceiver.h"

#include <cstdint>
#include <cstdlib>

// Any bytes on the line: the receiver gives an answer or one of its transport errors, and an answer it
// accepts frames again to bytes it reads back as the same answer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    CCiBufferSource source(bytes);
    CiMessageStruct answer;
    const int rc = CCiReceiver::Receive(source, 1, '8', answer);
    if (rc != 0) {
        if (rc != CiError::Timeout && rc != CiError::TooLong && rc != CiError::NoStart &&
            rc != CiError::ReadFailed && rc != CiError::BadFrame)
            abort();
        return 0;
    }
    if (answer.sequence != 1 || answer.command != '8' || answer.data.size() > CCiMessage::kMaxData)
        abort();
    CCiBufferSource again(CCiMessage::Frame(answer));
    CiMessageStruct decoded;
    if (CCiReceiver::Receive(again, 1, '8', decoded) != 0 || !(decoded == answer))
        abort();
    return 0;
}
