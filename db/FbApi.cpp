/*
 * Gives the process one Firebird master interface and its util interface. It also turns a Firebird
 * exception into a DbError by formatting the status text and scanning the error vector for
 * conversion and lock-conflict codes.
 */
#include "db/FbApi.h"

#include <firebird/Interface.h>

#include <algorithm>

#include "db/DbError.h"
#include "output/Win1252.h"

namespace FbApi {

Firebird::IMaster* master() {
    // Fetched on the first call; later calls return the cached pointer.
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util() {
    return master()->getUtilInterface();
}

namespace {

bool hasCode(const Firebird::FbException& e, std::initializer_list<ISC_STATUS> codes) {
    const ISC_STATUS* v = e.getStatus()->getErrors();
    for (int i = 0; v[i] != isc_arg_end;) {
        if (v[i] == isc_arg_gds && std::find(codes.begin(), codes.end(), v[i + 1]) != codes.end())
            return true;
        // A cstring argument holds a length and a pointer, so it spans three slots; every other
        // kind spans two.
        i += (v[i] == isc_arg_cstring) ? 3 : 2;
    }
    return false;
}

}  // namespace

bool isConversionError(const Firebird::FbException& e) {
    return hasCode(e, {isc_convert_error});
}

bool isLockConflict(const Firebird::FbException& e) {
    return hasCode(e, {isc_lock_timeout, isc_lock_conflict, isc_deadlock, isc_update_conflict});
}

void raise(const Firebird::FbException& e, const QString& sql) {
    char buf[2048];
    util()->formatStatus(buf, sizeof buf, e.getStatus());
    DbError error(Win1252::decode(QByteArray(buf)), sql, isConversionError(e));
    error.setLockConflict(isLockConflict(e));
    throw error;
}

}  // namespace FbApi
