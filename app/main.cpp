#include <cstdio>

int main() {
  std::puts("KITHLY");
  return 0;
}
