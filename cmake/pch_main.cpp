// The program that carries a shared precompiled header.
int main() { return 0; }
