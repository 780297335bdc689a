#pragma once
// The result of an operation that can fail: the reason travels with it instead
// of an exception.

#include <QString>

namespace lx {

struct Status {
    bool ok = true;
    QString error;  // the reason, for the user, when !ok

    static Status success() { return {}; }
    static Status failure(const QString &why) { return {false, why}; }
    explicit operator bool() const { return ok; }
};

} // namespace lx
