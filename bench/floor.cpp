// The process-start floor: a C++ program that does nothing, built to load the same shared
// libraries as orvane, so that its time is the start and exit that orvane cannot avoid.
int main() {
    return 0;
}
