#pragma once

#include "output/EnvironmentError.h"

// A delivery manifest that is there but is not one this program wrote whole.
class ManifestUnreadable : public EnvironmentError {
public:
    using EnvironmentError::EnvironmentError;
};
