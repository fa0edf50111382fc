// dozuvoze.Error: every failure of the module, with the library's reason; the
// files that are missing or denied also as Python's own OSError subclasses, and
// the slides' warnings as dozuvoze.SlideWarning.

#include "PyCommon.h"

#include <pybind11/eval.h>


#include <cerrno>

namespace dzpython {
namespace {

PyObject* g_errorType = nullptr;
PyObject* g_notFoundType = nullptr;
PyObject* g_deniedType = nullptr;
PyObject* g_warningType = nullptr;

PyObject* errorTypeFor(int systemError)
{
    if (systemError == ENOENT)
        return g_notFoundType;
    if (systemError == EACCES || systemError == EPERM)
        return g_deniedType;
    return g_errorType;
}

} // namespace

[[noreturn]] void raise(const QString& subject, const QString& reason, int systemError)
{
    throw Failure{subject, reason, systemError};
}

void warnSlide(const QStringList& warnings)
{
    for (const QString& warning : warnings) {
        // Reported one level up: at the caller of render(), not inside the module.
        if (PyErr_WarnEx(g_warningType, utf8(warning).c_str(), 1) < 0)
            throw py::error_already_set();
    }
}

void bindErrors(py::module_& module)
{
    // An OSError with a filename would show "[Errno None] None: 'file'": the message is the whole line.
    py::dict scope;
    scope["__builtins__"] = py::module_::import("builtins");
    scope["__name__"] = "dozuvoze";
    py::exec(R"(
class Error(OSError, ValueError):
    """A failure of dozuvoze, with the reason the library gives.

    str(error) is "<file>: <reason>", or the reason alone where no file is at
    fault; filename is the file at fault or None, reason the reason alone. A
    subclass of both OSError (files that do not open or cannot be changed) and
    ValueError (bytes that are not what they should be, unusable arguments).
    errno is the system's error number where a system call failed, else None.
    """

    def __str__(self):
        return str(self.args[0]) if len(self.args) == 1 else OSError.__str__(self)


class NotFoundError(Error, FileNotFoundError):
    """A file that is not there: a dozuvoze.Error and a FileNotFoundError (errno ENOENT)."""


class PermissionDeniedError(Error, PermissionError):
    """A file the system does not let be opened or changed: a dozuvoze.Error and a PermissionError."""


class SlideWarning(UserWarning):
    """What dozuvoze render warns about a slide it draws (data cut short, a senseless aspect
    ratio), told through warnings.warn; python -W error::dozuvoze.SlideWarning makes it an error."""
)", scope);
    // Kept for the life of the process, as the module is.
    g_errorType = py::object(scope["Error"]).release().ptr();
    g_notFoundType = py::object(scope["NotFoundError"]).release().ptr();
    g_deniedType = py::object(scope["PermissionDeniedError"]).release().ptr();
    g_warningType = py::object(scope["SlideWarning"]).release().ptr();
    module.attr("Error") = py::handle(g_errorType);
    module.attr("NotFoundError") = py::handle(g_notFoundType);
    module.attr("PermissionDeniedError") = py::handle(g_deniedType);
    module.attr("SlideWarning") = py::handle(g_warningType);

    py::register_exception_translator([](std::exception_ptr pointer) {
        if (!pointer)
            return;
        try {
            std::rethrow_exception(pointer);
        } catch (const Failure& failure) {
            const QString& reason = failure.reason;
            const QString message = failure.subject.isEmpty() ? reason : failure.subject + QStringLiteral(": ") + reason;
            PyObject* type = errorTypeFor(failure.systemError);
            py::object error = py::handle(type)(pyText(message));
            error.attr("filename") = failure.subject.isEmpty() ? py::object(py::none()) : pathObject(failure.subject);
            error.attr("reason") = pyText(reason);
            if (failure.systemError != 0) {
                error.attr("errno") = failure.systemError;
                error.attr("strerror") = pyText(reason);
            }
            PyErr_SetObject(type, error.ptr());
        }
    });
}

} // namespace dzpython
