/* A process that does nothing: the floor for any program's start and exit. */
int main(void)
{
    return 0;
}
