// dozuvoze.Error: every failure of the module, with the library's reason.

#include "PyCommon.h"

#include <pybind11/eval.h>

namespace dzpython {
namespace {

PyObject* g_errorType = nullptr;

} // namespace

[[noreturn]] void raise(const QString& subject, const QString& reason)
{
    throw Failure{subject, reason};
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
    """

    def __str__(self):
        return str(self.args[0]) if len(self.args) == 1 else OSError.__str__(self)
)", scope);
    // Kept for the life of the process, as the module is.
    g_errorType = py::object(scope["Error"]).release().ptr();
    module.attr("Error") = py::handle(g_errorType);

    py::register_exception_translator([](std::exception_ptr pointer) {
        if (!pointer)
            return;
        try {
            std::rethrow_exception(pointer);
        } catch (const Failure& failure) {
            const QString& reason = failure.reason;
            const QString message = failure.subject.isEmpty() ? reason : failure.subject + QStringLiteral(": ") + reason;
            py::object error = py::handle(g_errorType)(pyText(message));
            error.attr("filename") = failure.subject.isEmpty() ? py::object(py::none()) : pathObject(failure.subject);
            error.attr("reason") = pyText(reason);
            PyErr_SetObject(g_errorType, error.ptr());
        }
    });
}

} // namespace dzpython
