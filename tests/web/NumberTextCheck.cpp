// The desktop's NumberText cases under the browser's C++ library, run by number-text-test.mjs
// under Node: exit status 0 when every case gives what the desktop gives.
#include <iostream>

#include "engine/core/NumberTextChecks.h"

int main() {
    slicefall::NumberTextChecks checks;
    checks.Writes();
    checks.Reads();
    checks.EveryFloatReadsBack(20011);
    checks.DoublesReadBack(50000);
    for (const std::string& failure : checks.failures) {
        std::cout << failure << '\n';
    }
    std::cout << "number text: " << checks.checked << " cases, " << checks.failures.size()
              << " wrong\n";
    return checks.failures.empty() && checks.checked > 250000 ? 0 : 1;
}
