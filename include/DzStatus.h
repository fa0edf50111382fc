#ifndef DOZUVOZE_DZSTATUS_H
#define DOZUVOZE_DZSTATUS_H

// Extension: the one form in which the extension functions tell how a call ended.
//
// A status holds what happened as the call's own code (an enumeration whose first
// value means success), the errno of the system call that failed (0 when none
// failed: a file that ended early, a name that is taken), and the reason in words,
// ready to be shown after the file's name ("cannot write the new library: No space
// left on device"). The reason is in English, or in the language of the
// "dozuvoze" translation where the program installed it; it is empty on success.
//
// A status converts to its code, so callers compare and switch on it as on the
// bare code:  if (dz::addImageLibEntry(...) != dz::ChangeCode::Done) ...

#include <QString>

#include <utility>

namespace dz {

template <typename Code>
// The one form of a result: the call's code (its first value success), the errno and the reason in words.
struct Status
{
    Code code{}; // what happened; Code{} is success
    int systemError = 0; // the errno of the system call that failed; 0 when none
    QString reason; // what happened, in words, translated where a program installed the translation

    bool ok() const { return code == Code{}; } // the call succeeded
    operator Code() const { return code; } // compares and switches as its code

    // A failure with its code, reason and errno.
    static Status failed(Code code, QString reason, int systemError = 0)
    {
        Status status;
        status.code = code;
        status.reason = std::move(reason);
        status.systemError = systemError;
        return status;
    }
};

} // namespace dz

#endif
