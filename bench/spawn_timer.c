/* Times one child process from fork to its first output line and to its
 * exit, with the CPU time and peak resident memory the kernel accounts to it
 * (wait4). The timer pins itself to core 0 and raises its priority before
 * forking, so the child inherits both and no helper process (taskset, a
 * shell) is timed along with it.
 *
 * Usage: spawn_timer COMMAND [ARGS...]
 * Prints one line: first_line_ms exit_ms user_ms sys_ms max_rss_kb
 * (first_line_ms is the time to the first newline the child writes to its
 * standard output, or to its exit when it writes none). Exits 1 and says why
 * on standard error when the child could not run or did not exit with 0. */
#define _GNU_SOURCE
#include <errno.h>
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static double timeval_ms(struct timeval t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: spawn_timer COMMAND [ARGS...]\n");
    return 2;
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(0, &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0) perror("spawn_timer: pinning to core 0");
  setpriority(PRIO_PROCESS, 0, -10); /* allowed as root; otherwise the priority stays */

  int out[2];
  if (pipe(out) != 0) {
    perror("spawn_timer: pipe");
    return 1;
  }
  double start = now_ms();
  pid_t pid = fork();
  if (pid < 0) {
    perror("spawn_timer: fork");
    return 1;
  }
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execvp(argv[1], argv + 1);
    fprintf(stderr, "spawn_timer: cannot run %s: %s\n", argv[1], strerror(errno));
    _exit(127);
  }
  close(out[1]);

  double first = -1;
  char buffer[65536];
  ssize_t got;
  while ((got = read(out[0], buffer, sizeof buffer)) != 0) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (first < 0 && memchr(buffer, '\n', (size_t)got)) first = now_ms() - start;
  }
  close(out[0]);

  int status;
  struct rusage usage;
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      perror("spawn_timer: wait4");
      return 1;
    }
  }
  double exited = now_ms() - start;
  if (first < 0) first = exited;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "spawn_timer: %s %s %d\n", argv[1], WIFEXITED(status) ? "exited with" : "died of signal",
            WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    return 1;
  }
  printf("%.3f %.3f %.3f %.3f %ld\n", first, exited, timeval_ms(usage.ru_utime), timeval_ms(usage.ru_stime),
         usage.ru_maxrss);
  return 0;
}
