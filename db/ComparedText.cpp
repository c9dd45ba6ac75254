#include "db/ComparedText.h"

// Trims only spaces at the end: "ab  " gives "ab", " ab" stays.
QString comparedText(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}
