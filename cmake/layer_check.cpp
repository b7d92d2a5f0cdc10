// The entry of a layer check: the program exists only to be linked.
int main() { return 0; }
