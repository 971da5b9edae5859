#pragma once

#include <vector>

// A dense system of n linear equations in n unknowns, solved in single
// precision. Rows are entered coefficient by coefficient, either at a given
// row or at the current one.
class EquationSystem {
public:
    explicit EquationSystem(int n);

    void SetCoefficient(int row, int col, float value);
    void SetConstantTerm(int row, float value);
    void SetCoefficient(int col, float value);
    void SetConstantTerm(float value);
    void NextEquation() { ++mCurEquation; }

    // Gaussian elimination with partial pivoting, then back substitution.
    // A singular system is not detected: its zero pivot gives inf or NaN.
    void Solve();

    int GetSize() const { return mRowSize - 1; }
    const std::vector<float>& GetSolution() const { return mSolution; }

    // n rows of n + 1 entries; the last entry of a row is its constant term.
    std::vector<float> mMatrix;
    std::vector<float> mSolution;
    int mRowSize;
    int mCurEquation;
};
