"""The matrix loops of a netcalc protocol, for the tests that check them."""

# The line netcalc writes when a matrix loop runs out of iterations.
MATRIX_LIMIT_LINE = "Формирование матрицы: исчерпан предел итераций"


def matrix_loops(log):
    """The number of matrices each matrix loop of the protocol formed."""
    loops, formed = [], 0
    for line in log.split("\n"):
        if "Формирование матрицы - итерация" in line:
            formed += 1
        elif "EPSRD" in line:
            loops.append(formed)
            formed = 0
    return loops
