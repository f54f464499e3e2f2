// The program that builds the test programs' shared precompiled header.
int main() {
  return 0;
}
