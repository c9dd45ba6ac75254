#pragma once

#include <QIcon>
#include <QPixmap>

#include "output/RunObserver.h"

// The four state pictures of the generated-file list and its legend, drawn rather than loaded so
// the program carries no image files: warning triangle, green check, database, hourglass.
class StateImages {
public:
    static QPixmap pixmap(FileState state, int size = 16);
    static QIcon icon(FileState state);
    // The state picture with the badge of the layout check over its lower right corner, large
    // enough to tell at a glance: a red cross when the check found something blocking, an
    // orange mark for warnings only.
    static QPixmap checkedPixmap(FileState state, bool blocking, int size = 16);
    // The badge alone, as the legend shows it, and its side on a picture of `size`.
    static QPixmap badge(bool blocking, int size = 16);
    static int badgeSize(int size);
    static QIcon checkedIcon(FileState state, bool blocking);
    // The court's emblem in the header band and the publisher's in the left band.
    static QPixmap courtLogo(int size);
    static QPixmap publisherLogo(int size);
};
