/* Times programs interleaved: one run of each in turn, round after round, the order rotated
 * each round, so that the machine's load weighs on all of them alike (back-to-back series, as
 * hyperfine runs them, tilt the ratios with the load). Each run is timed from before fork to
 * after its wait, standard output and error going to /dev/null.
 *
 *   interleave [--rounds N] [--warmup N] [--cpu N] -- NAME ENVFILE PROGRAM [ARG...] -- ...
 *
 * ENVFILE holds the run's whole environment, one VAR=value a line ("-" for none). With --cpu,
 * this program and every run are pinned to that CPU. Prints, for each program, the median and
 * the quartiles of its runs in microseconds, and its median over the first program's.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { maxPrograms = 16, maxVariables = 256, maxLine = 65536 };

struct program {
    const char* name;
    char** argv;
    char* env[maxVariables + 1];
    double* micros;
};

static void die(const char* what) {
    fprintf(stderr, "interleave: %s: %s\n", what, strerror(errno));
    exit(2);
}

static void readEnvironment(const char* file, char** env) {
    size_t count = 0;
    if (strcmp(file, "-") != 0) {
        FILE* in = fopen(file, "r");
        if (in == NULL) {
            die(file);
        }
        char line[maxLine];
        while (count < maxVariables && fgets(line, sizeof line, in) != NULL) {
            line[strcspn(line, "\n")] = '\0';
            if (strchr(line, '=') != NULL) {
                env[count++] = strdup(line);
            }
        }
        fclose(in);
    }
    env[count] = NULL;
}

static double runOnce(const struct program* p, int devnull) {
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0) {
        die("fork");
    }
    if (child == 0) {
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
        execve(p->argv[0], p->argv, p->env);
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            die("waitpid");
        }
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
        fprintf(stderr, "interleave: %s did not run\n", p->name);
        exit(2);
    }
    return (double)(end.tv_sec - start.tv_sec) * 1e6 + (double)(end.tv_nsec - start.tv_nsec) / 1e3;
}

static int byValue(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double quantile(const double* sorted, int count, double q) {
    return sorted[(int)(q * (count - 1) + 0.5)];
}

int main(int argc, char** argv) {
    int rounds = 1000, warmup = 20, cpu = -1, i = 1;
    for (; i < argc && strcmp(argv[i], "--") != 0; i += 2) {
        if (i + 1 >= argc) {
            fprintf(stderr, "interleave: %s needs a value\n", argv[i]);
            return 2;
        }
        if (strcmp(argv[i], "--rounds") == 0) {
            rounds = atoi(argv[i + 1]);
        } else if (strcmp(argv[i], "--warmup") == 0) {
            warmup = atoi(argv[i + 1]);
        } else if (strcmp(argv[i], "--cpu") == 0) {
            cpu = atoi(argv[i + 1]);
        } else {
            fprintf(stderr, "interleave: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    struct program programs[maxPrograms];
    int count = 0;
    while (i < argc && strcmp(argv[i], "--") == 0) {
        int end = i + 1;
        while (end < argc && strcmp(argv[end], "--") != 0) {
            ++end;
        }
        if (end - i < 4 || count == maxPrograms) {
            fprintf(stderr, "interleave: each program is NAME ENVFILE PROGRAM [ARG...]\n");
            return 2;
        }
        struct program* p = &programs[count++];
        p->name = argv[i + 1];
        readEnvironment(argv[i + 2], p->env);
        p->argv = calloc((size_t)(end - i - 2), sizeof(char*));
        for (int a = i + 3; a < end; ++a) {
            p->argv[a - i - 3] = argv[a];
        }
        p->micros = calloc((size_t)rounds, sizeof(double));
        i = end;
    }
    if (count == 0 || rounds < 1) {
        fprintf(stderr, "usage: interleave [--rounds N] [--warmup N] [--cpu N] -- NAME ENVFILE "
                        "PROGRAM [ARG...] -- ...\n");
        return 2;
    }
    if (cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        if (sched_setaffinity(0, sizeof set, &set) != 0) {
            die("sched_setaffinity");
        }
    }
    const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devnull < 0) {
        die("/dev/null");
    }
    for (int round = -warmup; round < rounds; ++round) {
        for (int k = 0; k < count; ++k) {
            const int index = (k + (round < 0 ? 0 : round)) % count;
            const double micros = runOnce(&programs[index], devnull);
            if (round >= 0) {
                programs[index].micros[round] = micros;
            }
        }
    }
    double first = 0;
    printf("%-28s %10s %10s %10s %8s\n", "program", "median us", "q1", "q3", "ratio");
    for (int k = 0; k < count; ++k) {
        qsort(programs[k].micros, (size_t)rounds, sizeof(double), byValue);
        const double median = quantile(programs[k].micros, rounds, 0.5);
        if (k == 0) {
            first = median;
        }
        printf("%-28s %10.1f %10.1f %10.1f %8.2f\n", programs[k].name, median,
               quantile(programs[k].micros, rounds, 0.25),
               quantile(programs[k].micros, rounds, 0.75), median / first);
    }
    return 0;
}
