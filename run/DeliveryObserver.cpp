/*
 * Keeps each completed file's path before passing the notification on to the front end.
 */
#include "run/DeliveryObserver.h"

void DeliveryObserver::fileCompleted(const FileListLine& line) {
    completed_ << line.filePath;
    front_.fileCompleted(line);
}
