/* The process-start floor: a program that does nothing, linked fully statically, so that its
 * time is the least any process costs (exec, the kernel's set-up and exit, no loader). */
int main(void) {
    return 0;
}
