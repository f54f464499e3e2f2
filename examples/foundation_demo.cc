// Drives the foundation library end to end.
#include <cstdio>

#include "base/logging.h"

int main(int argc, char** argv) {
  LOG(INFO) << "foundation demo with " << argc - 1 << " arguments";
  std::printf("ok\n");
  return 0;
}
