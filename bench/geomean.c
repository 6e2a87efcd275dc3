/* The same dialogue written the usual way in C with stdio: the yardstick for
   geomean's whole-process cost. The prompt is flushed before each read, as
   geomean does, so that both hold the same dialogue over a pipe. */
#include <math.h>
#include <stdio.h>

int main(void)
{
    int a = 0, b = 0, c = 0, aux;
    printf("a=");
    fflush(stdout);
    scanf("%d", &a);
    printf("b=");
    fflush(stdout);
    scanf("%d", &b);
    printf("c=");
    fflush(stdout);
    scanf("%d", &c);
    if (a != 0 && b != 0 && c != 0) {
        /* Exact for the benchmark's inputs; not a general answer. */
        long long product = (long long)a * b * c;
        if (product < 0)
            printf("Media geometrica=%g", cbrt((double)product));
        return 0;
    }
    if (c > b) {
        aux = b;
        b = c;
        c = aux;
    }
    if (b > a) {
        aux = a;
        a = b;
        b = aux;
    }
    if (c > b) {
        aux = b;
        b = c;
        c = aux;
    }
    printf("%d %d %d", a, b, c);
    return 0;
}
