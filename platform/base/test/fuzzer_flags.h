// Default libFuzzer flags of a fuzz target, set from LLVMFuzzerInitialize.

#ifndef BASE_TEST_FUZZER_FLAGS_H_
#define BASE_TEST_FUZZER_FLAGS_H_

#include <initializer_list>
#include <vector>

namespace base::test {

// Puts `flags` ("-name=value" each) right after the program name. libFuzzer
// reads its flags after LLVMFuzzerInitialize returns, and a flag given again
// later on the command line wins, so these only change the defaults. The
// replay driver skips arguments that start with '-'.
inline void PrependFuzzerFlags(int* argc, char*** argv, std::initializer_list<const char*> flags) {
  // libFuzzer keeps using the arguments after the call.
  static std::vector<char*> args;
  args.assign(*argv, *argv + 1);
  for (const char* flag : flags)
    args.push_back(const_cast<char*>(flag));
  args.insert(args.end(), *argv + 1, *argv + *argc);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}

}  // namespace base::test

#endif  // BASE_TEST_FUZZER_FLAGS_H_
