#pragma once

// Makes the calling thread obey file permissions as an ordinary user would while it lives, even
// when the tests run as root (root's override of file permissions is dropped from the thread's
// effective capabilities and given back at the end). Firebird's own threads keep theirs.
class NoRootOverride {
public:
    NoRootOverride();
    ~NoRootOverride();
    NoRootOverride(const NoRootOverride&) = delete;
    NoRootOverride& operator=(const NoRootOverride&) = delete;

private:
    bool dropped_ = false;
    bool groupChanged_ = false;
    int previousGroup_ = 0;
};
