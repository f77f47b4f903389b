/* The C library's picture for Python, through CPython's limited API: one
 * extension module for every CPython from 3.8 on (abi3). */
#define Py_LIMITED_API 0x03080000
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "julia_letters.h"

/* picture(second): the picture of any Python int's low 32 bits, as a str.
 * An int it is, or has (__index__); not a bool, which is one to Python
 * but never a second. */
static PyObject* picture(PyObject* module, PyObject* second)
{
    PyObject* index;
    unsigned long low_bits;
    char text[JULIA_LETTERS_PICTURE_LENGTH + 1];
    (void)module;
    if (PyBool_Check(second)) {
        PyErr_SetString(PyExc_TypeError, "picture() takes a second as an int, not a bool");
        return NULL;
    }
    index = PyNumber_Index(second);
    if (index == NULL) {
        return NULL;
    }
    /* Modulo 2^(bits of unsigned long), for any int, negative or huge. */
    low_bits = PyLong_AsUnsignedLongMask(index);
    Py_DECREF(index);
    if (low_bits == (unsigned long)-1 && PyErr_Occurred()) {
        return NULL;
    }
    julia_letters_picture((int64_t)(low_bits & 0xffffffffUL), text, sizeof text);
    return PyUnicode_DecodeASCII(text, JULIA_LETTERS_PICTURE_LENGTH, "strict");
}

static PyObject* version(PyObject* module, PyObject* unused)
{
    (void)module;
    (void)unused;
    return PyUnicode_FromString(julia_letters_version());
}

static PyMethodDef methods[] = {
    {"picture", picture, METH_O, "picture(second, /)\n--\n\nThe picture of the clock second: 24 lines of 79 letters."},
    {"version", version, METH_NOARGS, "version()\n--\n\nThe C library's version."},
    {NULL, NULL, 0, NULL},
};

static struct PyModuleDef module = {
    PyModuleDef_HEAD_INIT,
    "julia_letters._julia_letters",
    "The C library's picture.",
    -1,
    methods,
    NULL,
    NULL,
    NULL,
    NULL,
};

PyMODINIT_FUNC PyInit__julia_letters(void)
{
    return PyModule_Create(&module);
}
