/*
 * Removes from the calling thread the capabilities that let root ignore file permissions and
 * ownership, and gives them back on destruction. When none of them is in effect, the object does
 * nothing. While they are dropped, the file-system group becomes firebird if that group exists,
 * and is restored afterwards.
 */
#include "support/NoRootOverride.h"

#include <grp.h>
#include <linux/capability.h>
#include <sys/fsuid.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// All three capability numbers are below 32, so they lie in the first of the two data words.
constexpr unsigned kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool get(__user_cap_header_struct* h, __user_cap_data_struct* d) {
    *h = {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, h, d) == 0;
}

}  // namespace

NoRootOverride::NoRootOverride() {
    __user_cap_header_struct h;
    __user_cap_data_struct d[2];
    if (!get(&h, d))
        throw std::runtime_error("capget failed");
    // Not root, or already without these capabilities, so dropped_ stays false and the destructor
    // restores nothing.
    if ((d[0].effective & kOverrides) == 0)
        return;
    // The embedded engine shares its lock files with the server, group "firebird" only; an
    // ordinary user of the program is in that group.
    if (const group* g = getgrnam("firebird")) {
        previousGroup_ = setfsgid(g->gr_gid);
        groupChanged_ = true;
    }
    d[0].effective &= ~kOverrides;
    if (syscall(SYS_capset, &h, d) != 0)
        throw std::runtime_error("capset failed");
    dropped_ = true;
}

NoRootOverride::~NoRootOverride() {
    if (!dropped_)
        return;
    __user_cap_header_struct h;
    __user_cap_data_struct d[2];
    if (get(&h, d)) {
        // Only those still permitted are put back.
        d[0].effective |= kOverrides & d[0].permitted;
        syscall(SYS_capset, &h, d);
    }
    if (groupChanged_)
        setfsgid(previousGroup_);
}
