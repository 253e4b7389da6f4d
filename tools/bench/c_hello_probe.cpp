// The floor of a command-line run's start-up: a "hello" that loads the C
// library alone (tools/bench/command-line-start).
#include <stdio.h>

int main() {
    puts("hello");
    return 0;
}
