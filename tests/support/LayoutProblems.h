#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The blocking findings of the court layout's check of a generated file, one "rule line field:
// message" each; empty when every record keeps its layout. The layout is the one of the name.
QStringList layoutProblems(const QByteArray& bytes, const QString& fileName);
