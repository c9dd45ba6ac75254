#pragma once

#include <QString>

// Text as the database compares two CHAR or VARCHAR values for equality: trailing blanks do not
// count. Equal results mean the database finds the values equal.
QString comparedText(const QString& s);
