// The program of the layers' link checks: it runs nothing; linking every object of a layer into
// it with only the layers that layer may use is the check.
int main() { return 0; }
