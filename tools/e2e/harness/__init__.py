"""The end-to-end harness: scenarios, screen dumps, the machines that run
them (the simulated PC and the referees) and the comparison of their runs."""
