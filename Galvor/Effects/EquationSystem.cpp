/*
 * Solves a dense linear system in place by elimination and back substitution. Entries go into one
 * row-major array that starts as zeros, so only nonzero coefficients need entering. Solve
 * overwrites that array as it works, so all rows must be entered before it runs.
 */
#include "Galvor/Effects/EquationSystem.h"

#include <cmath>
#include <utility>

// A negative n makes an empty system of size 0, on which the setters and Solve do nothing.
EquationSystem::EquationSystem(int n)
    : mMatrix(static_cast<size_t>(n < 0 ? 0 : n) * static_cast<size_t>(n < 0 ? 1 : n + 1), 0.0f),
      mSolution(static_cast<size_t>(n < 0 ? 0 : n), 0.0f),
      mRowSize((n < 0 ? 0 : n) + 1),
      mCurEquation(0)
{
}

void EquationSystem::SetCoefficient(int row, int col, float value)
{
    const int n = GetSize();
    if (row < 0 || row >= n || col < 0 || col >= n)
        return;
    mMatrix[static_cast<size_t>(row) * mRowSize + col] = value;
}

void EquationSystem::SetConstantTerm(int row, float value)
{
    if (row < 0 || row >= GetSize())
        return;
    mMatrix[static_cast<size_t>(row) * mRowSize + (mRowSize - 1)] = value;
}

void EquationSystem::SetCoefficient(int col, float value)
{
    SetCoefficient(mCurEquation, col, value);
}

void EquationSystem::SetConstantTerm(float value)
{
    SetConstantTerm(mCurEquation, value);
}

void EquationSystem::Solve()
{
    const int n = GetSize();
    auto at = [this](int row, int col) -> float& { return mMatrix[static_cast<size_t>(row) * mRowSize + col]; };
    for (int i = 0; i < n; ++i) {
        int pivot = i;
        for (int r = i + 1; r < n; ++r) {
            if (std::fabs(at(r, i)) > std::fabs(at(pivot, i)))
                pivot = r;
        }
        if (pivot != i) {
            for (int col = 0; col < mRowSize; ++col)
                std::swap(at(i, col), at(pivot, col));
        }
        for (int k = i + 1; k < n; ++k) {
            const float f = at(k, i) / at(i, i);
            if (f == 0.0f)
                continue;
            // Starts at the constant term in column n, so the right-hand side is reduced along
            // with its row, and stops at column i because columns to its left are already
            // eliminated.
            for (int col = n; col >= i; --col)
                at(k, col) -= f * at(i, col);
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        float sum = at(i, n);
        for (int j = i + 1; j < n; ++j)
            sum -= at(i, j) * mSolution[j];
        mSolution[i] = sum / at(i, i);
    }
}
