// A yardstick for a command-line run's start-up: a C++ "hello" through
// std::cout, linked as C++ programs are, against the shared C++ runtime
// (tools/bench/command-line-start).
#include <iostream>

int main() {
    std::cout << "hello\n";
    return 0;
}
