/* The floor that the tool's latency is measured against: a Windows console
   program that does nothing, started the same way under the same wine. */
int main(void) { return 0; }
