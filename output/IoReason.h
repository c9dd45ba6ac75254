#pragma once

#include <QString>

class QFileDevice;

// The reason an operation on a file failed, in words an operator can act on.
namespace IoReason {

// For an errno value: a full disk or an exhausted quota says the disk is full; any other error
// gives the system's own text.
QString text(int error);

// For an operation on `file` that failed with errno `error` (0 when the system set none): the
// reason as text() gives it, else the file's own error text; never an empty or "unknown" reason.
QString of(int error, const QFileDevice& file);

}  // namespace IoReason
