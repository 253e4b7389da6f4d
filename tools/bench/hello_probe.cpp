// The yardstick for a command-line run's start-up: a C++ "hello" built the
// same way as the launchers (tools/bench/command-line-start).
#include <iostream>

int main() {
    std::cout << "hello\n";
    return 0;
}
