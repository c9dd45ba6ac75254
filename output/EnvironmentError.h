#pragma once

#include <QString>
#include <stdexcept>

// A failure of the environment (database, files, folders, settings) that ends the current
// operation with a message for the operator. Failures of the data are error-log lines instead.
class EnvironmentError : public std::runtime_error {
public:
    explicit EnvironmentError(const QString& message, const QString& detail = QString())
        : std::runtime_error(message.toStdString()), message_(message), detail_(detail) {}
    const QString& message() const { return message_; }
    // What lies behind the message, for a front end that can show more than it (may be empty).
    const QString& detail() const { return detail_; }

private:
    QString message_;
    QString detail_;
};
