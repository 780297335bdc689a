// The program that compiles the tests' precompiled headers (cmake/LxBuildSpeed.cmake).
int main() { return 0; }
