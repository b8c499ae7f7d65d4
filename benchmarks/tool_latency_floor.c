/* The floor of benchmarks/tool_latency: a Windows console program that does
   nothing, so that its run under wine costs what starting any program does. */
int main(void) { return 0; }
