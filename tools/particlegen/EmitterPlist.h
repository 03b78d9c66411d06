// Writes an emitter as an XML property list with the usual emitter keys, numbers printed the
// same way on every run.
#pragma once

#include "Emitter.h"

#include <string>

namespace particlegen {

class EmitterPlist {
public:
    static std::string document(const Emitter& emitter);
};

} // namespace particlegen
