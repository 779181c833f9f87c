/* SPDX-License-Identifier: MIT */
/* The process floor: a program that starts and does nothing. */
int
main()
{
	return 0;
}
