// The program of a layer's link check (see orvo_add_layer_link_check in the top CMakeLists): it
// runs nothing; linking it is the check.
int main() { return 0; }
